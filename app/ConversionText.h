#pragma once
// What the user is told when the conversion of a folder's statistic data ends with a
// result other than success (the results of DataTransform.h).

#include <string>

std::wstring ConversionFailureText(int code);
