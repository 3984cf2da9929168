#include "runtime/CUtility.h"

CUtility::CUtility() { FillBookTypeNames(); }

CUtility::~CUtility() = default;
