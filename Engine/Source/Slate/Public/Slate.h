#pragma once

#include "SlateBasics.h"
