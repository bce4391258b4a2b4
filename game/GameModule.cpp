// GameModule: registers every game component type with the engine so files can name them.
