#pragma once

#include "world/ModelAnimControl.h"

namespace hideout {

/// The pet companion's model: a ModelAnimControl as it is.
class PetModeling : public ModelAnimControl {};

}  // namespace hideout
