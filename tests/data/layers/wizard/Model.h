#pragma once
#include "document/Doc.h"
#include "wizard/ui/Page.h"
