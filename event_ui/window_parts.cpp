#include "event_ui/window_parts.h"

#include "event_ui/event_reports.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace xadrelo::ui {

QLabel *makeTitleLabel(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    return title;
}

WindowHeader makeWindowHeader(QWidget *parent, const QStringList &lines, const QString &listWords)
{
    auto *title = makeTitleLabel(lines.value(0), parent);
    title->setObjectName(QStringLiteral("EventTitle"));
    auto *facts = new QLabel(lines.mid(1).join(QLatin1Char('\n')), parent);
    facts->setObjectName(QStringLiteral("EventFacts"));
    facts->setTextFormat(Qt::PlainText);
    // The shared line grows with every fact the file gives: wrapped, it
    // never sets the window's least width.
    facts->setWordWrap(true);
    auto *list = new QLabel(listWords, parent);
    list->setObjectName(QStringLiteral("ListInForce"));
    list->setTextFormat(Qt::PlainText);
    list->setWordWrap(true);
    return {title, facts, list};
}

ReportButtons makeReportButtons(QWidget *parent)
{
    auto *exportButton = new QPushButton(QStringLiteral("&Exportar…"), parent);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    exportButton->setToolTip(QStringLiteral("CSV, planilha do Excel ou PDF (Ctrl+S)"));
    auto *printButton = new QPushButton(QStringLiteral("Im&primir…"), parent);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    printButton->setToolTip(QStringLiteral("Ctrl+P"));
    return {exportButton, printButton};
}

RatingChoice makeRatingChoice(QWidget *parent, xadrelo::event::RatingType type, bool fileRatings,
                              const std::function<void()> &changed)
{
    using xadrelo::event::RatingType;
    RatingChoice choice;
    choice.fileRatings = new QCheckBox(QStringLiteral("Ratings do &arquivo"), parent);
    choice.fileRatings->setObjectName(QStringLiteral("FileRatings"));
    choice.fileRatings->setChecked(fileRatings);
    choice.type = new QComboBox(parent);
    choice.type->setObjectName(QStringLiteral("RatingType"));
    for (const RatingType t : {RatingType::Standard, RatingType::Rapid, RatingType::Blitz})
        choice.type->addItem(t == RatingType::Standard ? QStringLiteral("Padrão")
                             : t == RatingType::Rapid  ? QStringLiteral("Rápido")
                                                       : QStringLiteral("Blitz"),
                             static_cast<int>(t));
    choice.type->setCurrentIndex(choice.type->findData(static_cast<int>(type)));
    choice.typeLabel = new QLabel(QStringLiteral("&Ritmo:"), parent);
    choice.typeLabel->setBuddy(choice.type);
    // Queued, so that a failure (the list's database, met as the players are
    // rated again) reaches the application's error box from the event loop,
    // never through Qt's own code.
    QObject::connect(choice.fileRatings, &QCheckBox::toggled, parent, changed, Qt::QueuedConnection);
    QObject::connect(choice.type, &QComboBox::currentIndexChanged, parent, changed, Qt::QueuedConnection);
    return choice;
}

void addRatingChoice(QBoxLayout *row, const RatingChoice &choice)
{
    // One row of their own, at the top of the row given: the caption level
    // with its box whatever the height beside them.
    auto *controls = new QHBoxLayout;
    controls->addWidget(choice.fileRatings);
    controls->addSpacing(12);
    controls->addWidget(choice.typeLabel);
    controls->addWidget(choice.type);
    controls->setAlignment(Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(controls);
    row->addSpacing(12);
}

xadrelo::event::RatingType RatingChoice::chosenType() const
{
    return static_cast<xadrelo::event::RatingType>(type->currentData().toInt());
}

void RatingChoice::enable(bool listInForce) const
{
    fileRatings->setEnabled(listInForce);
    type->setEnabled(listInForce);
    typeLabel->setEnabled(listInForce);
    const QString none = QStringLiteral("Sem lista FIDE em vigor, os ratings são os do arquivo e o K vem da regra");
    fileRatings->setToolTip(listInForce ? QStringLiteral("Os ratings como o arquivo os escreve: a lista FIDE em vigor "
                                                         "dá só o K e o que o arquivo deixa em branco")
                                        : none);
    type->setToolTip(listInForce ? QStringLiteral("A lista e a regra da FIDE que avaliam o torneio: padrão, rápido ou "
                                                  "blitz (de início, o do controle de tempo)")
                                 : none);
}

void setUpPlayerTable(QTableView *table, QAbstractItemModel *model, const QString &accessibleName, QLineEdit *filter)
{
    table->setObjectName(QStringLiteral("PlayerTable"));
    table->setAccessibleName(accessibleName);
    table->setAccessibleDescription(QStringLiteral("F4 ordena pela coluna da célula atual; de novo, na ordem inversa"));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->setTabKeyNavigation(false);
    new FilterKeys(filter, table);
}

QSplitter *splitPlayersAndDetail(QWidget *parent, QWidget *players, QWidget *detail)
{
    auto *splitter = new QSplitter(Qt::Vertical, parent);
    splitter->addWidget(players);
    splitter->addWidget(detail);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

void addPlayerWindowShortcuts(QWidget *window, QLineEdit *filter, QTableView *table,
                              const std::function<void()> &exportReport, const std::function<void()> &printReport)
{
    const auto shortcut = [window](const QKeySequence &keys, const std::function<void()> &slot,
                                   Qt::ConnectionType type) {
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window, slot, type);
    };
    shortcut(
        QKeySequence::Find,
        [filter] {
            filter->setFocus(Qt::ShortcutFocusReason);
            filter->selectAll();
        },
        Qt::AutoConnection);
    shortcut(
        QKeySequence(Qt::CTRL | Qt::Key_W), [window] { window->close(); }, Qt::QueuedConnection);
    shortcut(
        QKeySequence(Qt::Key_F4), [table] { sortByCurrentColumn(table); }, Qt::AutoConnection);
    shortcut(QKeySequence::Save, exportReport, Qt::QueuedConnection);
    shortcut(QKeySequence::Print, printReport, Qt::QueuedConnection);
}

void sizeToScreen(QWidget *window, QSize wanted)
{
    QSize size = wanted;
    if (const QScreen *screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 19 / 20);
    window->resize(size);
}

QLineEdit *makeNameFilter(QWidget *parent)
{
    auto *filter = new QLineEdit(parent);
    filter->setObjectName(QStringLiteral("NameFilter"));
    filter->setPlaceholderText(QStringLiteral("parte do nome (Ctrl+F)"));
    filter->setClearButtonEnabled(true);
    filter->setAccessibleName(QStringLiteral("Filtrar por nome"));
    for (QToolButton *clear : filter->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Limpar o filtro"));
    return filter;
}

QTableView *makeGameList(QWidget *parent, QAbstractItemModel *model, const QString &accessibleName, int rowHeight,
                         int opponentColumn, int rows)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("GameTable"));
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(opponentColumn, QHeaderView::Stretch);
    table->horizontalHeader()->setHighlightSections(false);
    int height = table->horizontalHeader()->sizeHint().height() + std::clamp(rows, 1, kRoundsInSight) * rowHeight +
                 2 * table->frameWidth();
    if (const QScreen *screen = parent->screen())
        height = std::min(height, screen->availableGeometry().height() * 2 / 5);
    table->setMinimumHeight(height);
    return table;
}

void fitPlayerColumns(QTableView *table)
{
    // Qt's own fit reserves the arrow on top of the header's margins in
    // every column, which puts the last columns out of sight on a laptop's
    // screen.
    const QAbstractItemModel *model = table->model();
    QHeaderView *header = table->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    const QFontMetrics cellMetrics(table->font());
    const int padding = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int arrow = table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const int rows = std::min(model->rowCount(), 200);
    for (int column = 0; column < model->columnCount(); ++column) {
        int width = 0;
        for (const QString &line : model->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            width = std::max(width, headerMetrics.horizontalAdvance(line));
        width += arrow;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            // A cell in a type of its own (a difference from the list, in
            // bold) is measured in it, or its end would be cut.
            const QVariant font = index.data(Qt::FontRole);
            const QString text = index.data().toString();
            width = std::max(width, font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                                   : cellMetrics.horizontalAdvance(text));
        }
        header->resizeSection(column, width + padding + 4);
    }
}

void sortByCurrentColumn(QTableView *table)
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid())
        return;
    const QHeaderView *header = table->horizontalHeader();
    const Qt::SortOrder order =
        header->sortIndicatorSection() == current.column() && header->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    table->sortByColumn(current.column(), order);
    table->scrollTo(table->currentIndex());
}

FilterKeys::FilterKeys(QLineEdit *filter, QTableView *table) : QObject(filter), filter_(filter), table_(table)
{
    filter->installEventFilter(this);
}

bool FilterKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            table_->setFocus(Qt::TabFocusReason);
            if (!table_->currentIndex().isValid() && table_->model()->rowCount() > 0)
                table_->setCurrentIndex(table_->model()->index(0, 0));
            return true;
        }
        if (key == Qt::Key_Escape && !filter_->text().isEmpty()) {
            filter_->clear();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void focusFileName(QFileDialog &dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            name->setFocus(Qt::OtherFocusReason);
            name->selectAll();
        }
    });
}

void exportReportAsked(QWidget *parent, const ReportSource &report, const QString &sourcePath)
{
    QFileDialog dialog(parent, QStringLiteral("Exportar relatório"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const std::vector<ReportFormatInfo> &formats = reportFormats();
    QStringList filters;
    for (const ReportFormatInfo &format : formats)
        filters << format.filter;
    const auto formatOf = [&](const QString &filter) {
        return formats[static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)))];
    };
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(formats.front().suffix);
    const QFileInfo source(sourcePath);
    dialog.setDirectory(source.absolutePath());
    dialog.selectFile(source.completeBaseName() + QLatin1Char('.') + formats.front().suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString &filter) { dialog.setDefaultSuffix(formatOf(filter).suffix); });
    focusFileName(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const ReportFormatInfo &format = formatOf(dialog.selectedNameFilter());
    QString path = dialog.selectedFiles().front();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == format.suffix) {
        writeReport(report, path, format.format);
        return;
    }
    // A name typed with another format's suffix asks for that format.
    for (const ReportFormatInfo &other : formats)
        if (other.suffix == suffix) {
            writeReport(report, path);
            return;
        }
    writeReport(report, path + QLatin1Char('.') + format.suffix, format.format);
}

void printReportAsked(QWidget *parent, const ReportSource &report, const QString &documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printReport(report, printer);
}

} // namespace xadrelo::ui
