// Registers the small scene scripts.
#pragma once
void registerPropsTypes();
