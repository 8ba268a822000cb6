#pragma once
#include "views/Pane.h"
#include "shell/Frame.h"
