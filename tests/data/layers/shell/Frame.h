#pragma once
#include "views/Pane.h"
#include "reports/Report.h"
#include "wizard/ui/Page.h"
