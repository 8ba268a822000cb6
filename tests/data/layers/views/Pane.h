#pragma once
#include "views/wizard/Page.h"
#include "pricing/ui/PriceWindow.h"
#include "shell/Frame.h"
#include "reports/Report.h"
