#pragma once
#include "presentation/Nodes.h"
#include "shell/Frame.h"
