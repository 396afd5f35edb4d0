#include "event_ui/player_card.h"

#include "event/texts.h"
#include "event_ui/window_parts.h"
#include "io/files.h"
#include "window/program_icon.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace xadrelo::ui {

namespace {

using xadrelo::lists::HistoryEntry;
using xadrelo::lists::Month;

enum Column { MonthColumn, Standard, Rapid, Blitz, Columns };

const std::array<QString, Columns> kTitles = {QStringLiteral("Mês"), QStringLiteral("Padrão"), QStringLiteral("Rápido"),
                                              QStringLiteral("Blitz")};

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Months counted from year 0: the chart's time, where one month is one step
// whatever its days, so that the distance between two lists is the months
// between them.
int monthKey(const Month &m)
{
    return m.year * 12 + m.month - 1;
}

Month monthOfKey(int key)
{
    return {key / 12, key % 12 + 1};
}

std::optional<std::int32_t> rating(const HistoryEntry &entry, int column)
{
    switch (column) {
    case Standard:
        return entry.standard;
    case Rapid:
        return entry.rapid;
    case Blitz:
        return entry.blitz;
    default:
        return std::nullopt;
    }
}

// The months and their ratings, as the table shows them.
class HistoryModel : public QAbstractTableModel {
public:
    HistoryModel(std::vector<HistoryEntry> history, QObject *parent)
        : QAbstractTableModel(parent), history_(std::move(history))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(history_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const HistoryEntry &entry = history_[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole && index.column() != MonthColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        if (index.column() == MonthColumn)
            return text(xadrelo::event::monthAbbreviated(entry.month));
        if (const std::optional<std::int32_t> r = rating(entry, index.column()))
            return QString::number(*r);
        // A blank cell says nothing to a screen reader.
        return role == Qt::AccessibleTextRole ? QStringLiteral("sem rating") : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
            return {};
        return kTitles[static_cast<std::size_t>(section)];
    }

private:
    std::vector<HistoryEntry> history_;
};

QString titlesText(const xadrelo::lists::ListedPlayer &p)
{
    QStringList titles;
    for (const std::string *t : {&p.title, &p.womenTitle, &p.foaTitle})
        if (!t->empty())
            titles << text(*t);
    // Other titles come as the list writes them: "IA,FT,IO".
    for (const QString &other : text(p.otherTitles).split(QLatin1Char(','), Qt::SkipEmptyParts))
        titles << other.trimmed();
    return titles.isEmpty() ? QStringLiteral("nenhum") : titles.join(QStringLiteral(", "));
}

QLabel *valueLabel(const QString &value, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

PlayerCardData readPlayerCard(const xadrelo::lists::RatingDatabase &database, std::int64_t fideId,
                              std::optional<Month> month)
{
    const std::vector<Month> months = database.months();
    if (months.empty())
        throw std::runtime_error("Nenhuma lista FIDE importada: a ficha do jogador mostra o que as listas dizem "
                                 "dele. Importe uma lista com xadrelo-calc --import-list ARQUIVO");
    PlayerCardData data;
    data.fideId = fideId;
    data.asked = month.value_or(months.back());
    // The list asked for and those before it, latest first; then the later
    // ones, latest first.
    std::vector<Month> order(months.rbegin(), months.rend());
    std::stable_partition(order.begin(), order.end(), [&](const Month &m) { return m <= data.asked; });
    for (const Month &m : order)
        if (std::optional<xadrelo::lists::ListedPlayer> player = database.find(fideId, m)) {
            data.player = std::move(*player);
            data.month = m;
            data.monthsImported = months.size();
            // A month without a rating may be one the player is not in: such
            // a month is no row of his, an unrated one is.
            for (HistoryEntry &entry : database.history(fideId))
                if (entry.standard || entry.rapid || entry.blitz || database.find(fideId, entry.month))
                    data.history.push_back(std::move(entry));
            return data;
        }
    throw PlayerNotListed("O ID FIDE " + std::to_string(fideId) + " não está em nenhuma lista FIDE importada");
}

PlayerCard *PlayerCard::open(std::int64_t fideId, std::optional<Month> month, QWidget *parent)
{
    PlayerCardData data;
    try {
        const xadrelo::lists::RatingDatabase database(xadrelo::lists::RatingDatabase::defaultPath());
        data = readPlayerCard(database, fideId, month);
    } catch (const PlayerNotListed &e) {
        auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Xadrelo"),
                                    QString::fromUtf8(e.what()) + QLatin1Char('.'), QMessageBox::Ok, parent);
        box->setObjectName(QStringLiteral("PlayerNotListedMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        box->show();
        return nullptr;
    } catch (const xadrelo::lists::DatabaseError &e) {
        // As a standard exception: the application's handler may be on the
        // other side of the module's boundary, where ours are not known.
        throw std::runtime_error(e.message());
    }
    auto *card = new PlayerCard(std::move(data), parent);
    card->show();
    return card;
}

PlayerCard::PlayerCard(PlayerCardData data, QWidget *parent) : QWidget(parent, Qt::Window), data_(std::move(data))
{
    setObjectName(QStringLiteral("PlayerCard"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name =
        data_.player.name.empty() ? QStringLiteral("ID FIDE %1").arg(data_.fideId) : text(data_.player.name);
    setWindowTitle(QStringLiteral("Ficha de %1 — Xadrelo").arg(name));
    setWindowIcon(programIcon());

    auto *title = makeTitleLabel(name, this);
    title->setObjectName(QStringLiteral("PlayerName"));
    makeChartView();
    makeHistoryTable();

    auto *top = new QHBoxLayout;
    top->addLayout(makeFacts(), 1);
    top->addLayout(makeButtons());

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(chartView_);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(top);
    for (QLabel *note : makeNotes())
        layout->addWidget(note);
    layout->addWidget(splitter, 1);

    sizeToScreen(this, QSize(760, 720));
    table_->setFocus();
}

QFormLayout *PlayerCard::makeFacts()
{
    const xadrelo::lists::ListedPlayer &p = data_.player;
    auto *facts = new QFormLayout;
    const auto fact = [&](const QString &caption, const QString &value, const char *objectName) {
        QLabel *label = valueLabel(value, this);
        label->setObjectName(QLatin1String(objectName));
        label->setAccessibleName(caption);
        facts->addRow(caption + QLatin1Char(':'), label);
    };
    fact(QStringLiteral("ID FIDE"), QString::number(data_.fideId), "FideId");
    fact(QStringLiteral("Federação"), text(p.federation), "Federation");
    fact(QStringLiteral("Títulos"), titlesText(p), "Titles");
    fact(QStringLiteral("Ano de nascimento"), p.birthYear ? QString::number(*p.birthYear) : QStringLiteral("não dito"),
         "BirthYear");
    if (const std::string sex = xadrelo::event::sexWords(p); !sex.empty())
        fact(QStringLiteral("Sexo"), text(sex), "Sex");
    fact(QStringLiteral("Situação"), text(xadrelo::event::activityWords(p)), "Activity");
    return facts;
}

std::array<QLabel *, 2> PlayerCard::makeNotes()
{
    using xadrelo::event::monthWords;
    QString source = QStringLiteral("Dados da lista FIDE de %1.").arg(text(monthWords(data_.month)));
    if (data_.month != data_.asked)
        source = QStringLiteral("O jogador não está na lista FIDE de %1: dados da lista de %2.")
                     .arg(text(monthWords(data_.asked)), text(monthWords(data_.month)));
    auto *sourceLabel = valueLabel(source, this);
    sourceLabel->setObjectName(QStringLiteral("CardSource"));
    sourceLabel->setWordWrap(true);

    // One month shows a point, not a history: the card says why, and what
    // will show one.
    const QString only = text(monthWords(data_.history.empty() ? data_.month : data_.history.front().month));
    auto *note = valueLabel(
        data_.monthsImported < 2
            ? QStringLiteral("Só uma lista importada (%1): uma segunda lista importada mostrará a evolução do rating.")
                  .arg(only)
            : QStringLiteral("Das %1 listas importadas, só a de %2 tem o jogador: não há evolução do rating a mostrar.")
                  .arg(data_.monthsImported)
                  .arg(only),
        this);
    note->setObjectName(QStringLiteral("HistoryNote"));
    note->setWordWrap(true);
    note->setVisible(data_.history.size() < 2);
    return {sourceLabel, note};
}

void PlayerCard::makeChartView()
{
    // Made with its chart: a view made without one makes a chart of its own,
    // which setChart would leave to us to delete.
    chartView_ = new QChartView(makeChart(), this);
    chartView_->setObjectName(QStringLiteral("RatingChart"));
    chartView_->setAccessibleName(QStringLiteral("Gráfico dos ratings por mês"));
    chartView_->setAccessibleDescription(QStringLiteral("Os mesmos números estão na tabela abaixo"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(240);
}

void PlayerCard::makeHistoryTable()
{
    model_ = new HistoryModel(data_.history, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("HistoryTable"));
    table_->setAccessibleName(QStringLiteral("Ratings por mês"));
    table_->setAccessibleDescription(QStringLiteral("Ctrl+C copia a tabela"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Four short columns share the width: a wide last one would leave its
    // figures far from the others.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));

    // Ctrl+C copies the whole table, not the current cell as a view would.
    auto *copy = new QAction(QStringLiteral("&Copiar tabela"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &PlayerCard::copyTable);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QBoxLayout *PlayerCard::makeButtons()
{
    // Queued, so that a file's fault reaches the application's error box
    // from the event loop.
    auto *save = new QAction(QStringLiteral("&Salvar gráfico…"), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &PlayerCard::saveChartAsked, Qt::QueuedConnection);
    addAction(save);
    chartView_->addAction(save);
    chartView_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *saveButton = new QPushButton(QStringLiteral("&Salvar gráfico…"), this);
    saveButton->setObjectName(QStringLiteral("SaveChart"));
    saveButton->setToolTip(QStringLiteral("Salva o gráfico como imagem PNG (Ctrl+S)"));
    connect(saveButton, &QPushButton::clicked, this, &PlayerCard::saveChartAsked, Qt::QueuedConnection);
    auto *closeButton = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(closeButton, &QPushButton::clicked, this, &PlayerCard::close);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, this, &PlayerCard::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &PlayerCard::close);
    setTabOrder(table_, saveButton);
    setTabOrder(saveButton, closeButton);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    return buttons;
}

PlayerCard::~PlayerCard() = default;

QChart *PlayerCard::makeChart()
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    // A time axis: each month where its date puts it, so that years without
    // a list imported take the room they took. Labels every step of months
    // that keeps them a handful, on the months from the first to the last
    // (one on the axis' end would be cut in half).
    const int first = data_.history.empty() ? monthKey(data_.month) : monthKey(data_.history.front().month);
    const int last = data_.history.empty() ? first : monthKey(data_.history.back().month);
    // The multiples of step from first to last (months are counted from
    // year 0: no key is negative).
    const auto labelsOf = [&](int step) { return last / step - (first - 1) / step; };
    int step = 1;
    for (const int s : {1, 2, 3, 6, 12, 24, 60, 120}) {
        step = s;
        if (labelsOf(step) <= 8)
            break;
    }
    // Half a step on each side: the first and the last point off the frame.
    const int pad = std::max(1, step / 2);
    auto *monthAxis = new QCategoryAxis;
    monthAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    monthAxis->setRange(first - pad, last + pad);
    monthAxis->setStartValue(first - pad);
    int labels = 0;
    for (int key = first; key <= last; ++key)
        if (key % step == 0) {
            const Month m = monthOfKey(key);
            // Whole years are named by the year alone.
            monthAxis->append(step % 12 == 0 ? QString::number(m.year) : text(xadrelo::event::monthAbbreviated(m)),
                              key);
            ++labels;
        }
    // Many labels: they stand upright, not on each other.
    if (labels > 8)
        monthAxis->setLabelsAngle(-90);
    chart->addAxis(monthAxis, Qt::AlignBottom);
    auto *ratingAxis = new QValueAxis;
    ratingAxis->setLabelFormat(QStringLiteral("%d"));
    ratingAxis->setTitleText(QStringLiteral("Rating"));
    chart->addAxis(ratingAxis, Qt::AlignLeft);

    std::optional<std::int32_t> low, high;
    const QColor colors[] = {QColor(0x1f, 0x5f, 0xb4), QColor(0xc0, 0x5a, 0x10), QColor(0x2e, 0x8b, 0x3e)};
    for (int column = Standard; column <= Blitz; ++column) {
        const QColor color = colors[column - Standard];
        const auto add = [&](QXYSeries *series) {
            series->setColor(color);
            chart->addSeries(series);
            series->attachAxis(monthAxis);
            series->attachAxis(ratingAxis);
            connect(series, &QXYSeries::hovered, this,
                    [this, series, column](const QPointF &at, bool state) { showPointTip(series, column, at, state); });
        };
        // The points, each its own: a line has no hover where it has no
        // length, so a lone point would have no tooltip. The legend names
        // the type by them.
        auto *points = new QScatterSeries;
        points->setName(kTitles[static_cast<std::size_t>(column)]);
        points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        points->setMarkerSize(7);
        points->setBorderColor(color);
        // A month without the rating, or not imported, breaks the line: a
        // run of consecutive months with it is a line of its own.
        QLineSeries *run = nullptr;
        std::optional<int> previous;
        for (const HistoryEntry &entry : data_.history) {
            const std::optional<std::int32_t> r = rating(entry, column);
            if (!r)
                continue;
            low = std::min(low.value_or(*r), *r);
            high = std::max(high.value_or(*r), *r);
            const int key = monthKey(entry.month);
            if (previous != key - 1) {
                // A lone point's line is never added.
                if (run != nullptr && run->count() < 2)
                    delete run;
                run = nullptr;
            }
            previous = key;
            points->append(key, *r);
            if (run == nullptr) {
                run = new QLineSeries;
                run->setName(kTitles[static_cast<std::size_t>(column)]);
            }
            run->append(key, *r);
            if (run->count() == 2)
                add(run);
        }
        if (points->count() == 0) {
            delete points;
        } else {
            add(points);
            for (QAbstractSeries *line : chart->series())
                if (line != points && line->name() == points->name())
                    for (QLegendMarker *marker : chart->legend()->markers(line))
                        marker->setVisible(false);
        }
        if (run != nullptr && run->count() < 2)
            delete run;
    }
    if (low) {
        ratingAxis->setRange(*low - 25, *high + 25);
        ratingAxis->applyNiceNumbers();
    } else {
        chart->setTitle(QStringLiteral("Sem rating em nenhuma das listas importadas"));
        ratingAxis->setRange(1000, 2000);
    }
    return chart;
}

void PlayerCard::showPointTip(const QXYSeries *series, int column, QPointF at, bool state)
{
    if (!state || series->count() == 0) {
        QToolTip::hideText();
        return;
    }
    // The series' point nearest where the mouse is: on a line, the month
    // whose point is closest along it.
    const QList<QPointF> points = series->points();
    const QPointF point = *std::min_element(points.begin(), points.end(), [&](const QPointF &a, const QPointF &b) {
        return std::abs(a.x() - at.x()) < std::abs(b.x() - at.x());
    });
    const Month month = monthOfKey(static_cast<int>(std::lround(point.x())));
    QToolTip::showText(QCursor::pos(),
                       QStringLiteral("%1, %2: %3")
                           .arg(kTitles[static_cast<std::size_t>(column)],
                                text(xadrelo::event::monthAbbreviated(month)), QString::number(std::lround(point.y()))),
                       chartView_);
}

QString PlayerCard::tableText() const
{
    QString out;
    for (int column = 0; column < Columns; ++column)
        out += (column > 0 ? QStringLiteral("\t") : QString()) + kTitles[static_cast<std::size_t>(column)];
    out += QLatin1Char('\n');
    for (int row = 0; row < model_->rowCount(); ++row) {
        for (int column = 0; column < Columns; ++column)
            out += (column > 0 ? QStringLiteral("\t") : QString()) + model_->index(row, column).data().toString();
        out += QLatin1Char('\n');
    }
    return out;
}

void PlayerCard::copyTable()
{
    QGuiApplication::clipboard()->setText(tableText());
}

QString PlayerCard::chartTitle() const
{
    const QString id = QStringLiteral("ID FIDE %1").arg(data_.fideId);
    return data_.player.name.empty() ? id : QStringLiteral("%1 — %2").arg(text(data_.player.name), id);
}

QImage PlayerCard::chartImage() const
{
    // An image kept apart from the card says whose ratings it shows: a
    // title band over the chart as the card shows it.
    const QPixmap chart = chartView_->grab();
    const qreal ratio = chart.devicePixelRatio();
    QFont font = chartView_->font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    const QFontMetrics metrics(font);
    const int band = metrics.height() * 2;
    const int width = static_cast<int>(std::lround(chart.width() / ratio));
    QImage image(chart.width(), chart.height() + static_cast<int>(std::lround(band * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Black on white, whatever the screen's colours: an image is a page.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, band), Qt::AlignCenter,
                     metrics.elidedText(chartTitle(), Qt::ElideRight, width - metrics.averageCharWidth() * 2));
    painter.drawPixmap(0, band, chart);
    painter.end();
    return image;
}

void PlayerCard::saveChart(const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!chartImage().save(&buffer, "PNG"))
        throw xadrelo::io::FileError(path.toStdString() + ": a imagem do gráfico não pôde ser feita");
    xadrelo::io::replaceFile(path.toStdString(), std::string_view(bytes.constData(), bytes.size()));
}

void PlayerCard::saveChartAsked()
{
    QFileDialog dialog(this, QStringLiteral("Salvar gráfico"));
    dialog.setObjectName(QStringLiteral("SaveChartDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Imagem PNG (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(QStringLiteral("ficha-%1.png").arg(data_.fideId));
    focusFileName(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveChart(dialog.selectedFiles().front());
}

} // namespace xadrelo::ui
