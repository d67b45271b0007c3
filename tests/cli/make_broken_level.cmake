# Copies the data folder SRC to DST with a gameplay scene that does not parse: the menus work,
# the level fails to load.
file(REMOVE_RECURSE "${DST}")
file(COPY "${SRC}/" DESTINATION "${DST}")
file(WRITE "${DST}/scenes/gameplay.json" "{\"name\": \"Gameplay\", \"objects\": [\n")
