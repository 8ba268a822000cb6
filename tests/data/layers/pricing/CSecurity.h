#pragma once
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "foundation/Log.h"
