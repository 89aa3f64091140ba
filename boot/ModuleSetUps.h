#pragma once
// The one place the game's modules are set up: SetUpModules calls each module's
// own set-up (its <module>/<Module>SetUp.h), lowest module first, once per
// process; each registers its own types, dialogs and data kinds. The program,
// the simulator, the tools and the tests call it before any design data is read;
// a second call does nothing.
//
// The tables the modules read (their hooks and ports) are the program's wiring
// (engine/Wiring.h): every set-up and every one of the boot's installs runs under
// an Engine::Wiring::Installer naming it, so Engine::Wiring::Program().Tables()
// reads the whole wiring of a boot: each table, the module that owns it and who
// installed into it.

void SetUpModules();
