// The options editor: every option line of the project as plain text.
#include "ui/qmFormCfg.h"

#include "project/qmOptionTable.h"
#include "project/qmProject.h"
#include "ui/qmGuarded.h"
#include "ui/qmManual.h"
#include "ui/qmSourceOptions.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTreeWidget>

namespace lc {
namespace {

// A tree view asks for row heights without telling the column's width, so wrapped text would
// keep one line's height; this delegate measures it in the width its column has.
class TqmWrappingDelegate final : public QStyledItemDelegate {
public:
    explicit TqmWrappingDelegate(QTreeView& view) : QStyledItemDelegate(&view), FView(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem inColumn(option);
        inColumn.rect = QRect(0, 0, FView.columnWidth(index.column()), 1);
        return QStyledItemDelegate::sizeHint(inColumn, index);
    }

private:
    QTreeView& FView;
};

} // namespace

TqmFrmCfg::TqmFrmCfg(QWidget* parent)
    : TqmFrmBase(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCfg"));
    setWindowTitle(tr("Config"));
    // Resizable: long option lines, the option list and larger fonts need the room. The height
    // holds the text and the whole option list; a smaller screen makes it smaller on show.
    resize(820, 600);
    setMinimumSize(292, 273);

    txtCfg = new QPlainTextEdit;
    txtCfg->setObjectName(QStringLiteral("txtCfg"));
    txtCfg->setToolTip(tr("Please add/delete/modify the options by yourself"));
    txtCfg->setAccessibleName(tr("Option lines"));
    txtCfg->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCfg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCfg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto button = [](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(72);
        b->setAutoDefault(false);
        return b;
    };
    btnOk = button("btnOk", tr("&OK"));
    btnCancel = button("btnCancel", tr("Cancel"));
    btnHelp = button("btnHelp", tr("Help"));
    btnHelp->setToolTip(tr("Click here to see the details about the options"));

    lvOptions = new QTreeWidget;
    lvOptions->setObjectName(QStringLiteral("lvOptions"));
    lvOptions->setRootIsDecorated(false);
    lvOptions->setHeaderLabels({tr("Option"), tr("Type"), tr("Default"), tr("Meaning")});
    lvOptions->setToolTip(tr("Double-click an option to add its line"));
    lvOptions->setAccessibleName(tr("Options the program reads"));
    // The meaning takes the width the other columns leave, and wraps when that is too narrow
    // for it, so that it can be read without its tool tip at any width.
    lvOptions->setWordWrap(true);
    lvOptions->setUniformRowHeights(false);
    lvOptions->header()->setStretchLastSection(true);
    lvOptions->setItemDelegateForColumn(3, new TqmWrappingDelegate(*lvOptions));
    FillOptionList();
    // Rows get their height when laid out; a narrower Meaning column needs taller rows.
    connect(lvOptions->header(), &QHeaderView::sectionResized, this,
            [this] { lvOptions->doItemsLayout(); });
    lblCheck = new QLabel;
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 20, 15);
    grid->setVerticalSpacing(8);
    // The text above the option list, both the dialog's full width: the meanings and the long
    // paths of Source and Target both need it more than they need the height.
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("splitCfg"));
    split->setChildrenCollapsible(false);
    split->addWidget(txtCfg);
    split->addWidget(lvOptions);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // The options that change the user's documents are controls of their own, above the text.
    auto* sourceOptions = new TqmSourceOptions(*txtCfg);
    grid->addWidget(sourceOptions, 0, 0, 1, 4);
    grid->addWidget(split, 1, 0, 1, 4);
    grid->addWidget(lblCheck, 2, 0, 1, 4);
    grid->addWidget(btnHelp, 3, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(btnOk, 3, 2);
    grid->addWidget(btnCancel, 3, 3);
    setTabOrder(sourceOptions, txtCfg);
    setTabOrder(txtCfg, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, btnHelp);
    setTabOrder(btnHelp, lvOptions);
    connect(txtCfg, &QPlainTextEdit::textChanged, this, &TqmFrmCfg::CheckLines);
    connect(lvOptions, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        txtCfg->appendPlainText(item->text(0) + QLatin1Char('=') + item->text(2));
    });

    connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnOkClick(); }); });
    // Cancel closes like OK does, only without taking the text.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([this] { btnHelpClick(); }); });
}

TqmFrmCfg::~TqmFrmCfg() {
    // The list's columns go with the list, after this object has gone.
    lvOptions->header()->disconnect(this);
}

void TqmFrmCfg::showEvent(QShowEvent* event) {
    TqmFrmBase::showEvent(event);
    Guarded([this] {
        Project->UpdateOptions(false);
        // The box shows line feeds; the options' own CR LF would show up as stray characters.
        txtCfg->setPlainText(QString::fromStdString(Project->OptionsText())
                                 .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    });
}

void TqmFrmCfg::btnOkClick() {
    Project->SetOptionsText(txtCfg->toPlainText().toStdString());
    Project->OptionsToControls();
    accept();
}

void TqmFrmCfg::btnHelpClick() {
    OpenManual(this, "options");
}

void TqmFrmCfg::FillOptionList() {
    for (const TqmOptionInfo& option : OptionTable()) {
        auto* item = new QTreeWidgetItem(lvOptions);
        const auto text = [](std::string_view v) {
            return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
        };
        item->setText(0, text(option.Name));
        item->setText(1, text(OptionTypeName(option.Type)));
        item->setText(2, text(option.Default));
        item->setText(3, text(option.Meaning));
        item->setToolTip(3, item->text(3));
    }
    for (int column = 0; column < 3; ++column)
        lvOptions->resizeColumnToContents(column);
}

void TqmFrmCfg::CheckLines() {
    QStringList problems;
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock block = txtCfg->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString name = line.left(equals < 0 ? line.size() : equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        // An older file's long key ("eTarget.Text") names a bound option too.
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const TqmOptionInfo* option =
            FindOption((dot > 1 ? name.mid(1, dot - 1) : name).toStdString());
        QString problem;
        if (!option)
            problem =
                tr("line %1: no option is called \"%2\"").arg(block.blockNumber() + 1).arg(name);
        else if (dot < 0 && !ValueReadsAsType(*option, value.toStdString()))
            problem = tr("line %1: \"%2\" is no %3, %4 applies")
                          .arg(block.blockNumber() + 1)
                          .arg(value, QString::fromUtf8(OptionTypeName(option->Type).data()),
                               QString::fromUtf8(option->Default.data(),
                                                 static_cast<qsizetype>(option->Default.size())));
        if (problem.isEmpty())
            continue;
        problems << problem;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(255, 236, 179));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    txtCfg->setExtraSelections(marks);
    lblCheck->setText(
        problems.isEmpty()
            ? QString()
            : tr("Kept as typed, but read as their defaults: %1").arg(problems.join(tr("; "))));
}

} // namespace lc
