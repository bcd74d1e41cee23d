/*
 * Defines the journal pointer shared by all recorders, null at first.
 */
#include "test_components.h"

namespace coretest {
std::vector<std::string>* Recorder::journal = nullptr;
}
