#pragma once
// #include "views/View.h" is only a comment
#include "domain/rules/Rule.h"
