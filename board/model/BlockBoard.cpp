#include "board/model/BlockBoard.h"
