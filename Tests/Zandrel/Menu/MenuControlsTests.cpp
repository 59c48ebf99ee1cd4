#include "MenuTestKit.h"
