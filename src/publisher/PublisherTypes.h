// Registers the publisher services' components (and the end-of-level bookkeeping) with the type
// registry, so scene files can create them and buttons can call them.
#pragma once
void registerPublisherTypes();
