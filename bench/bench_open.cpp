// Opening a large recipient master file: writes FILE with LINES lines made from the sample payees
// (unless it exists), then reads it RUNS times through the program's line reader and prints the
// median time in milliseconds. (The open command itself refuses a file past its limit, far below
// 100,000 lines; this measures the reader's speed.)
//   bench_open FILE [LINES] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/Table.h"
#include "core/recipients/RecipientFile.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_open FILE [LINES] [RUNS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int lines = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;

    orvik::Table table(7);
    std::int32_t count = 0;
    try {
        count = orvik::LoadRecipientBytes(orvik::ReadWholeFile(path), table);
    } catch (...) {
        count = 0;
    }
    if (count != lines) {
        // Payees of every kind and account type, some with blanks (quoted) and quotes.
        const char* kinds[] = {"銀行", "信金", "信組", "農協", "その他"};
        const char* types[] = {"普通", "当座", "貯蓄", "その他"};
        orvik::Table out(7, lines + 1);
        for (int r = 1; r <= lines; ++r) {
            out.SetCell(0, r, orvik::Sjis("株式会社テスト商事") + std::to_string(r));
            out.SetCell(1, r, orvik::Sjis("ｶﾌﾞｼｷｶﾞｲｼｬ ﾃｽﾄｼｮｳｼﾞ"));
            out.SetCell(2, r, orvik::Sjis(r % 3 ? "みずなみ" : "さくら\"中央\""));
            out.SetCell(3, r, orvik::Sjis(kinds[r % 5]));
            out.SetCell(4, r, orvik::Sjis("本店"));
            out.SetCell(5, r, orvik::Sjis(types[r % 4]));
            out.SetCell(6, r, std::to_string(1000000 + r));
        }
        orvik::SaveRecipientFile(path, out, lines);
    }

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        orvik::Table t(7);
        std::int32_t n = 0;
        const auto start = std::chrono::steady_clock::now();
        n = orvik::LoadRecipientBytes(orvik::ReadWholeFile(path), t);
        const auto stop = std::chrono::steady_clock::now();
        if (n != lines) {
            std::fprintf(stderr, "read %d lines, expected %d\n", n, lines);
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
    return 0;
}
