#include "eval/kelto.h"
#include "board/ataques.h"
#include "quarn/estilo.h"
