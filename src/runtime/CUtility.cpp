#include "runtime/CUtility.h"

CUtility::CUtility() = default;

CUtility::~CUtility() = default;
