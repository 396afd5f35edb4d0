#include "event_ui/event_norms.h"

#include "event/norm_certificate.h"
#include "event/norm_texts.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/event_table_model.h"
#include "event_ui/norm_certificate_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QThread>
#include <QWidget>

namespace xadrelo::ui {

using xadrelo::event::NormExemption;

std::unique_ptr<NormResults> countNorms(std::shared_ptr<const xadrelo::event::EventRatings> ratings,
                                        NormExemption exemption, const std::atomic<bool> *stop)
{
    auto out = std::make_unique<NormResults>();
    out->ratings = std::move(ratings);
    out->norms = std::make_unique<xadrelo::event::TitleNorms>(*out->ratings, exemption);
    const std::size_t players = out->ratings->event().players.size();
    out->checks.resize(players);
    out->texts.reserve(players);
    out->inReach.reserve(players);
    for (std::size_t p = 0; p < players; ++p) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return nullptr;
        for (const xadrelo::event::Norm norm : out->norms->normsFor(p))
            out->checks[p].push_back(out->norms->check(p, norm));
        out->texts.push_back(xadrelo::event::normsCellText(out->checks[p]));
        out->inReach.push_back(xadrelo::event::normInReach(out->checks[p]));
    }
    return out;
}

namespace {

// 1.4.3's exemptions, in the words of the combo.
struct ExemptionChoice {
    NormExemption exemption;
    const char *words;
};
constexpr ExemptionChoice kExemptions[] = {
    {NormExemption::None, "Sem isenção"},
    {NormExemption::NationalChampionship, "1.4.3a: final de campeonato nacional"},
    {NormExemption::NationalTeams, "1.4.3b: campeonato nacional por equipes"},
    {NormExemption::Zonal, "1.4.3c: zonal ou continental"},
    {NormExemption::BigSwiss, "1.4.3d: suíço com muitos estrangeiros"},
};

} // namespace

EventNorms::EventNorms(const xadrelo::event::EventRatings &ratings, EventTableModel &table, EventSortFilterModel &view,
                       QWidget *window)
    : ratings_(&ratings), table_(&table), view_(&view), window_(window)
{
    onlyNorms_ = new QCheckBox(QStringLiteral("Só &normas"), window);
    onlyNorms_->setObjectName(QStringLiteral("OnlyNorms"));
    onlyNorms_->setToolTip(QStringLiteral("Só os jogadores que fizeram uma norma de título ou ainda podem fazer"));
    connect(onlyNorms_, &QCheckBox::toggled, view_, &EventSortFilterModel::setOnlyNorms);

    exemption_ = new QComboBox(window);
    exemption_->setObjectName(QStringLiteral("NormExemption"));
    exemption_->setToolTip(QStringLiteral("A isenção dos critérios de federação (1.4.3 do Regulamento de Títulos), "
                                          "que o arquivo não diz"));
    for (const ExemptionChoice &choice : kExemptions)
        exemption_->addItem(QString::fromUtf8(choice.words), static_cast<int>(choice.exemption));
    connect(exemption_, &QComboBox::currentIndexChanged, this, &EventNorms::recount);

    certificateAction_ = new QAction(QStringLiteral("Certificado de norma…"), window);
    certificateAction_->setObjectName(QStringLiteral("NormCertificateAction"));
    certificateAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(
        certificateAction_, &QAction::triggered, this, [this] { openCertificate(currentPlayer_); },
        Qt::QueuedConnection);

    startCount();
}

EventNorms::~EventNorms()
{
    if (stop_ != nullptr)
        *stop_ = true;
    waitForCount();
}

void EventNorms::recount()
{
    startCount();
}

void EventNorms::startCount()
{
    if (stop_ != nullptr)
        *stop_ = true; // its figures are no longer the window's
    ++generation_;
    results_.reset();
    table_->setNorms({}, {});
    // The copy is made here, where the ratings change; the thread reads only it.
    auto ratings = std::make_shared<const xadrelo::event::EventRatings>(*ratings_);
    const auto exemption = static_cast<NormExemption>(exemption_->currentData().toInt());
    auto pending = std::make_shared<std::unique_ptr<NormResults>>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    waitForCount(); // one count at a time: the last one stops at its next player
    QThread *thread =
        QThread::create([ratings, exemption, pending, stop] { *pending = countNorms(ratings, exemption, stop.get()); });
    thread_ = thread;
    pending_ = pending;
    stop_ = stop;
    const std::uint64_t generation = generation_;
    connect(thread, &QThread::finished, this, [this, generation] { countFinished(generation); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    setCurrentPlayer(currentPlayer_);
}

void EventNorms::waitForCount()
{
    if (thread_ != nullptr)
        thread_->wait();
}

void EventNorms::countFinished(std::uint64_t generation)
{
    // A count a newer one replaced, or one taken already (results waited).
    if (generation != generation_ || pending_ == nullptr || *pending_ == nullptr)
        return;
    results_ = std::move(*pending_);
    pending_.reset();
    table_->setNorms(results_->texts, results_->inReach);
    setCurrentPlayer(currentPlayer_);
    emit normsCounted();
}

const NormResults &EventNorms::results()
{
    if (results_ == nullptr) {
        waitForCount();
        countFinished(generation_);
    }
    return *results_;
}

void EventNorms::setCurrentPlayer(int player)
{
    currentPlayer_ = player;
    const bool none = player >= 0 && results_ != nullptr && results_->checks[static_cast<std::size_t>(player)].empty();
    certificateAction_->setEnabled(player >= 0 && !none);
    certificateAction_->setText(none ? QStringLiteral("Certificado de norma… (nenhuma norma a verificar)")
                                     : QStringLiteral("Certificado de norma…"));
}

void EventNorms::openCertificate(int player)
{
    if (player < 0)
        return;
    const NormResults &r = results();
    const auto index = static_cast<std::size_t>(player);
    std::vector<xadrelo::event::NormCertificate> certificates;
    for (const xadrelo::event::NormCheck &check : r.checks[index])
        certificates.push_back(xadrelo::event::normCertificate(*r.norms, index, check));
    if (certificates.empty())
        return;
    auto *dialog = new NormCertificateDialog(std::move(certificates), window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

} // namespace xadrelo::ui
