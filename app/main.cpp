#include <cstdio>

#include "engine/app/Frame.h"

int main(int, char**) {
    for (int i = 0; i < 10; ++i) engine::RunFrame(1.0f / 60.0f);
    std::puts("Lane Battle");
    return 0;
}
