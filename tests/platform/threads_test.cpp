#include <gtest/gtest.h>
#include <sched.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "platform/plataforma.h"

namespace {

struct Onde {
    std::atomic<int> cpu{-2};
    std::atomic<bool> feito{false};
};

void regista(void* arg) {
    auto* o = static_cast<Onde*>(arg);
    o->cpu.store(sched_getcpu());
    o->feito.store(true);
}

bool espera(const Onde& o) {
    for (int i = 0; i < 5000 && !o.feito.load(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return o.feito.load();
}

TEST(Threads, ProcessadoresSaoOsDoProcesso) {
    const std::vector<int> todos = processadores();
    ASSERT_FALSE(todos.empty());
    cpu_set_t s;
    ASSERT_EQ(sched_getaffinity(0, sizeof s, &s), 0);
    EXPECT_EQ(int(todos.size()), CPU_COUNT(&s));
    for (int c : todos) EXPECT_TRUE(CPU_ISSET(c, &s)) << c;
    // The others: all but the one this thread is on, which is always one of them.
    const std::vector<int> outros = outros_processadores();
    EXPECT_EQ(outros.size() + 1, todos.size());
    for (int c : outros) EXPECT_TRUE(CPU_ISSET(c, &s)) << c;
}

// A thread asked for on a processor starts there; one asked for on a processor the process may
// not use (its affinity changed meanwhile) still starts, anywhere.
TEST(Threads, ThreadNoProcessadorPedido) {
    const std::vector<int> todos = processadores();
    ASSERT_FALSE(todos.empty());
    for (int c : {todos.front(), todos.back()}) {
        Onde o;
        ASSERT_TRUE(cria_thread(regista, &o, c, 1));
        ASSERT_TRUE(espera(o));
        EXPECT_EQ(o.cpu.load(), c);
    }
    int fora = -1;
    cpu_set_t s;
    ASSERT_EQ(sched_getaffinity(0, sizeof s, &s), 0);
    for (int c = CPU_SETSIZE - 1; c >= 0 && fora < 0; c--)
        if (!CPU_ISSET(c, &s)) fora = c;
    if (fora < 0) GTEST_SKIP() << "every processor number is this process's";
    Onde o;
    ASSERT_TRUE(cria_thread(regista, &o, fora, 1));
    ASSERT_TRUE(espera(o));
    EXPECT_TRUE(CPU_ISSET(o.cpu.load(), &s));
}

}  // namespace
