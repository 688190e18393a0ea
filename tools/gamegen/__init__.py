"""Generator of the game's compiled-in data: tables in src/game/*/data, C++ out."""
