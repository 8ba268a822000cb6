#pragma once
#include "shell/App.h"
#include "wizard/Model.h"
