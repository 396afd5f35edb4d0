// Writes a Swiss-system tournament report file (TRF16 player records) of
// any size, the same for the same seed: ratings, titles, unrated players,
// draws, forfeits and byes as real opens have them. For the event window's
// benchmarks and screenshots.
//   make_event PLAYERS ROUNDS [SEED] > event.trf

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const char *const kFirst[] = {"Ana",      "Bruno",  "Carla",  "Daniel", "Eduarda", "Felipe",  "Gabriela", "Henrique",
                              "Isabel",   "João",   "Karina", "Lucas",  "Mariana", "Nicolas", "Olívia",   "Paulo",
                              "Quitéria", "Rafael", "Sofia",  "Tiago",  "Úrsula",  "Vitor",   "Wanda",    "Yara"};
const char *const kLast[] = {"Silva",  "Souza",   "Oliveira", "Santos", "Pereira", "Lima",    "Carvalho",  "Gomes",
                             "Araújo", "Ribeiro", "Martins",  "Rocha",  "Almeida", "Barbosa", "Conceição", "Brandão"};

struct Player {
    std::string name;
    int rating = 0; // 0: unrated
    int strength = 0;
    std::string title;
    int halves = 0;
    std::vector<std::string> rounds;
    std::vector<int> opponents;
};

std::string fit(std::string text, std::size_t width, bool right)
{
    // Columns count characters: pad by characters, not bytes.
    std::size_t chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const std::string pad(width > chars ? width - chars : 0, ' ');
    return right ? pad + text : text + pad;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("uso: make_event JOGADORES RODADAS [SEMENTE]\n", stderr);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int rounds = std::atoi(argv[2]);
    std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    std::vector<Player> players(static_cast<std::size_t>(count));
    for (Player &p : players) {
        p.name = std::string(kLast[below(16)]) + ", " + kFirst[below(24)] + " " + kLast[below(16)];
        p.strength = 1100 + below(1500);
        p.rating = below(10) == 0 ? 0 : std::clamp(p.strength + below(201) - 100, 1001, 2799);
        p.title = p.rating >= 2500 ? "GM" : p.rating >= 2400 ? "IM" : p.rating >= 2300 ? "FM" : "";
    }
    // Starting rank by rating, the unrated last.
    std::stable_sort(players.begin(), players.end(),
                     [](const Player &a, const Player &b) { return a.rating > b.rating; });

    std::vector<int> order(static_cast<std::size_t>(count));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < count; ++i)
            order[static_cast<std::size_t>(i)] = i;
        // Score groups, strongest first within each: a Swiss pairing's shape.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return players[a].halves > players[b].halves; });
        std::vector<bool> paired(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int a = order[static_cast<std::size_t>(i)];
            if (paired[a])
                continue;
            int b = -1;
            for (int j = i + 1; j < count && b < 0; ++j) {
                const int c = order[static_cast<std::size_t>(j)];
                if (!paired[c] && std::find(players[a].opponents.begin(), players[a].opponents.end(), c) ==
                                      players[a].opponents.end())
                    b = c;
            }
            paired[a] = true;
            Player &pa = players[a];
            if (b < 0) { // the odd one out: a bye
                pa.rounds.push_back("  0000 - " + std::string(below(3) == 0 ? "H" : "U"));
                pa.halves += pa.rounds.back().back() == 'H' ? 1 : 2;
                continue;
            }
            paired[b] = true;
            Player &pb = players[b];
            pa.opponents.push_back(b);
            pb.opponents.push_back(a);
            const bool aWhite = below(2) == 0;
            const int edge = pa.strength - pb.strength + below(801) - 400;
            char ra, rb;
            if (below(60) == 0) { // a forfeit
                ra = edge > 0 ? '+' : '-';
                rb = ra == '+' ? '-' : '+';
            } else if (edge > 120) {
                ra = '1', rb = '0';
            } else if (edge < -120) {
                ra = '0', rb = '1';
            } else {
                ra = rb = '=';
            }
            const auto halves = [](char r) { return r == '1' || r == '+' ? 2 : r == '=' ? 1 : 0; };
            pa.halves += halves(ra);
            pb.halves += halves(rb);
            const auto block = [](int opponent, char colour, char result) {
                return fit(std::to_string(opponent + 1), 6, true) + ' ' + colour + ' ' + result;
            };
            pa.rounds.push_back(block(b, aWhite ? 'w' : 'b', ra));
            pb.rounds.push_back(block(a, aWhite ? 'b' : 'w', rb));
        }
    }

    std::printf("012 Aberto Xadrelo de Teste\n022 Belo Horizonte\n032 BRA\n042 2026/11/20\n052 2026/11/29\n"
                "062 %d\n092 Individual: Swiss-System\n102 Árbitro Principal\nXXR %d\n",
                count, rounds);
    for (int i = 0; i < count; ++i) {
        const Player &p = players[static_cast<std::size_t>(i)];
        char points[8];
        std::snprintf(points, sizeof points, "%4.1f", p.halves / 2.0);
        std::string line = "001 " + fit(std::to_string(i + 1), 4, true) + " m" + fit(p.title, 3, false) + " " +
                           fit(p.name, 33, false) + " " + fit(p.rating ? std::to_string(p.rating) : "", 4, true) +
                           " BRA " + fit(std::to_string(1000000 + i), 11, true) + " " +
                           std::to_string(1950 + below(65)) + "/01/01 " + points + " " +
                           fit(std::to_string(i + 1), 4, true);
        for (const std::string &r : p.rounds)
            line += r;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
