#pragma once
#include "document/Doc.h"
#include "views/View.h"
