// Every test program starts with the hooks the boot installs before it reads
// any design data, so a test that reads design data sees it as the game does.

#include "economy/records/EconomyEquation.h"

namespace {

const bool installed = [] {
    InstallEconomyEquationCompiler();
    return true;
}();

}  // namespace
