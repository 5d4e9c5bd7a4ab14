#include "eval/contexto.h"
#include "search/tt.h"
