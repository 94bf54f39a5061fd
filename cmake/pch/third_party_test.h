// The precompiled header of the test programs: the libraries' one and GoogleTest.
#pragma once

#include "third_party.h"

#include <gtest/gtest.h>
