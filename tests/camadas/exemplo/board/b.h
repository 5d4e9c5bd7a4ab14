#pragma once
#include "board/posicao.h"
#include "platform/plataforma.h"
#include "search/fio.h"
