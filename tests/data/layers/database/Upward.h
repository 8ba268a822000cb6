#pragma once
#include "document/Doc.h"
#include "database/Table.h"
