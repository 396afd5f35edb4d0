// A full-size FIDE rating list in the real layout, for the import benchmark:
// the combined list with FOA (CRLF, 162 characters a line), the same players
// as the XML download, and the rows the database keeps of them as CSV, for
// the SQLite shell's .import to be timed against.
//   make_list PLAYERS OUT_FOLDER
// writes players_list_foa.txt, players_list_xml.xml, players.csv, words.csv.

#include "lists/name_words.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A fixed pseudo-random sequence, so that every run makes the same list.
std::uint64_t state = 0x9E3779B97F4A7C15u;
std::uint64_t next()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

std::string syllables(int count)
{
    static const char *kSyllables[] = {"ka",  "ro",  "mi",  "sa",  "le",  "to", "va",  "ni",  "go", "re",  "shu", "an",
                                       "ber", "dov", "el",  "fi",  "han", "ir", "jo",  "kov", "lu", "mar", "nes", "ol",
                                       "pe",  "qui", "rak", "sen", "tin", "ur", "vic", "wen", "xa", "yan", "zel", "ch"};
    std::string s;
    for (int i = 0; i < count; ++i)
        s += kSyllables[next() % (sizeof kSyllables / sizeof *kSyllables)];
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: make_list JOGADORES PASTA\n");
        return 2;
    }
    const long long players = std::atoll(argv[1]);
    const std::string out = argv[2];
    // Surnames are shared the way real ones are: a few very common, a long
    // tail of rare ones.
    std::vector<std::string> surnames, given;
    for (int i = 0; i < 60000; ++i)
        surnames.push_back(syllables(2 + static_cast<int>(next() % 3)));
    for (int i = 0; i < 3000; ++i)
        given.push_back(syllables(2 + static_cast<int>(next() % 2)));
    static const char *kFeds[] = {"IND", "RUS", "GER", "ESP", "FRA", "BRA", "USA", "POL", "ITA", "IRI", "TUR", "ARG"};

    std::FILE *txt = std::fopen((out + "/players_list_foa.txt").c_str(), "wb");
    std::FILE *xml = std::fopen((out + "/players_list_xml.xml").c_str(), "wb");
    std::FILE *csv = std::fopen((out + "/players.csv").c_str(), "wb");
    std::FILE *words = std::fopen((out + "/words.csv").c_str(), "wb");
    if (!txt || !xml || !csv || !words) {
        std::perror(out.c_str());
        return 1;
    }
    std::fputs("ID Number      Name                                                         Fed Sex Tit  WTit OTit  "
               "         FOA SRtng SGm SK RRtng RGm Rk BRtng BGm BK B-day Flag\r\n",
               txt);
    std::fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<playerslist>\r\n", xml);
    for (long long i = 0; i < players; ++i) {
        // The square of a uniform number: common surnames come first.
        const std::uint64_t r = next() % 60000;
        const std::string &surname = surnames[r * r / 60000];
        std::string name = surname + ", " + given[next() % given.size()];
        if (next() % 4 == 0)
            name += " " + given[next() % given.size()];
        const long long id = 100000 + i * 7 + static_cast<long long>(next() % 7);
        const char *fed = kFeds[next() % 12];
        const char *sex = next() % 6 == 0 ? "F" : "M";
        const bool active = next() % 5 != 0;
        const int standard = next() % 3 == 0 ? 0 : 1400 + static_cast<int>(next() % 1400);
        const int rapid = next() % 2 == 0 ? 0 : 1400 + static_cast<int>(next() % 1300);
        const int blitz = next() % 2 == 0 ? 0 : 1400 + static_cast<int>(next() % 1300);
        const int sGames = standard && active ? static_cast<int>(next() % 12) : 0;
        const int k = standard >= 2400 ? 10 : 20;
        const int birth = next() % 10 == 0 ? 0 : 1940 + static_cast<int>(next() % 75);
        const char *title = standard > 2500 ? "GM" : standard > 2400 ? "IM" : "";
        const char *flag = active ? "" : (*sex == 'F' ? "wi" : "i");
        char birthText[8];
        std::snprintf(birthText, sizeof birthText, "%04d", birth);
        std::fprintf(txt, "%-15lld%-61s%-4s%-4s%-5s%-5s%-15s%-4s%-6d%-4d%-3d%-6d%-4d%-3d%-6d%-4d%-3d%-6s%-4s\r\n", id,
                     name.c_str(), fed, sex, title, "", "", "", standard, sGames, standard ? k : 0, rapid, 0,
                     rapid ? 20 : 0, blitz, 0, blitz ? 20 : 0, birthText, flag);
        std::fprintf(xml,
                     "<player><fideid>%lld</fideid><name>%s</name><country>%s</country><sex>%s</sex><title>%s</title>"
                     "<w_title></w_title><o_title></o_title><foa_title></foa_title><rating>%d</rating><games>%d</games>"
                     "<k>%d</k><rapid_rating>%d</rapid_rating><rapid_games>0</rapid_games><rapid_k>%d</rapid_k>"
                     "<blitz_rating>%d</blitz_rating><blitz_games>0</blitz_games><blitz_k>%d</blitz_k>"
                     "<birthday>%s</birthday><flag>%s</flag></player>\r\n",
                     id, name.c_str(), fed, sex, title, standard, sGames, standard ? k : 0, rapid, rapid ? 20 : 0,
                     blitz, blitz ? 20 : 0, birth ? birthText : "", flag);
        // The rows the database keeps: the run of the month, and its words.
        const long long rid = i + 1;
        std::fprintf(csv, "%lld,%lld,202612,202612,\"%s\",%s,%s,%s,,,,%s,%s", rid, id, name.c_str(), fed, sex, title,
                     birth ? birthText : "", flag);
        const int ratings[3][3] = {{standard, sGames, k}, {rapid, 0, 20}, {blitz, 0, 20}};
        for (const auto &t : ratings) {
            if (t[0])
                std::fprintf(csv, ",%d,%d,%d", t[0], t[1], t[2]);
            else
                std::fputs(",,,", csv);
        }
        std::fputs("\n", csv);
        std::vector<std::string> nameWords = xadrelo::lists::nameWords(name);
        const std::string joined = xadrelo::lists::joinedWords(nameWords);
        std::sort(nameWords.begin(), nameWords.end());
        nameWords.erase(std::unique(nameWords.begin(), nameWords.end()), nameWords.end());
        for (const std::string &word : nameWords)
            std::fprintf(words, "%s,%lld,%lld,%d,%s\n", word.c_str(), rid, id, standard, joined.c_str());
    }
    std::fputs("</playerslist>\r\n", xml);
    for (std::FILE *f : {txt, xml, csv, words})
        if (std::fclose(f) != 0) {
            std::perror(out.c_str());
            return 1;
        }
    return 0;
}
