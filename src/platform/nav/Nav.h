#pragma once

// Navigation in one include: navmesh building and queries, and the agents that walk on it.
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
