#pragma once

// A title norm's certificate: the fields of FIDE's norm report form for one
// player and one norm (the event, the player, every round, the counts
// against each criterion, the floor, Ra, points, dp, Rp, the verdict), built
// once here from a check so that the event window only lays it out (on
// screen, in a PDF, on paper) and xadrelo-calc --explain prints the same
// figures; and the event window's short word on a player's norms.

#include "event/title_norms.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

struct CertificateField {
    std::string label;
    std::string value;
};

// One round as the form lists it; the opponent's cells are empty without a
// game.
struct CertificateRound {
    std::string round;    // 1-based
    std::string opponent; // "2 Alemao, Gert"
    std::string fideId;
    std::string title;
    std::string rating;     // the rating used: "2500", "sem rating (1400)"
    std::string federation; // "GER", "desconhecida"
    std::string result;     // "1", "½", "0", or the file's code
    std::string status;     // "conta", or why not
    bool counted = false;
};

// A count against its criterion with the verdict, or a figure alone (met
// empty).
struct CertificateLine {
    std::string text;
    std::optional<bool> met;
};

struct NormCertificate {
    Norm norm = Norm::GM;
    bool achieved = false;
    std::string heading; // "Certificado de norma de GM"
    std::vector<CertificateField> event;
    std::vector<CertificateField> player;
    std::vector<CertificateRound> rounds;
    std::vector<CertificateLine> lines;
    std::string verdict; // "Norma de GM: sim, valor em partidas 9", or what fails
};

// The check's figures in the order a certificate states them: games,
// federations (or the exemption), title-holders, the norm's titles, the
// opponent raised to the floor, the sum of the ratings, Ra, points, the
// percentage, dp, Rp, the games value. name writes a player's name (the TSV
// quotes it).
std::vector<CertificateLine> certificateLines(const TitleNorms &norms, const NormCheck &check,
                                              const std::function<std::string(std::string_view)> &name);

// The whole form of one player's check; the criteria that fail beyond those
// lines (the player's own federation unknown, a double round robin too
// small) are added as lines that fail.
NormCertificate normCertificate(const TitleNorms &norms, std::size_t player, const NormCheck &check);

// The event window's word on a player's checks (those of normsFor, in that
// order): the norms made, the highest of each line ("GM", "IM, WIM"); while
// the event runs, then what the highest norm not made but still in reach
// needs ("IM; GM: precisa de 2 pontos nas 2 rodadas restantes"); with none
// made nor in reach, the norm nearest by points alone ("IM: falta ½ ponto");
// else nothing.
std::string normsCellText(const std::vector<NormCheck> &checks);
// Whether a player made a norm or can still make one in the rounds left.
bool normInReach(const std::vector<NormCheck> &checks);

// Points as the window says them: "½ ponto", "1 ponto", "1½ ponto", "2 pontos".
std::string halfPointWords(std::int64_t halves);

} // namespace xadrelo::event
