#pragma once
#include "Low2.h"
#include "../foundation/Log.h"
