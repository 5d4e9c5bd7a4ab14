#pragma once
#include <string>
#include "platform/outro.h"
#include "board/posicao.h"
