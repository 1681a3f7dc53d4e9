#pragma once
// The view names records as the memories do.

#include "memories/RecordNames.h"

namespace view {

using memories::RecordName;

}  // namespace view
