#include "Beside.h"
#include "database/Upward.h"
#include "domain/configurator/CCabler.h"
#include "pricing/CSecurityCtr.h"
#include <string>
