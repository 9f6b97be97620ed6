// The options editor: every option line of the project as plain text.
#include "ui/qmFormCfg.h"

#include "info/qmInfo.h"
#include "project/qmProject.h"
#include "ui/qmFormMain.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lc {

TqmFrmCfg::TqmFrmCfg(QWidget* parent)
    : TqmFrmBase(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCfg"));
    setWindowTitle(tr("Config"));
    // Resizable: long option lines and larger fonts need the room.
    resize(292, 273);
    setMinimumSize(292, 273);

    txtCfg = new QPlainTextEdit;
    txtCfg->setObjectName(QStringLiteral("txtCfg"));
    txtCfg->setToolTip(tr("Please add/delete/modify the options by yourself"));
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
    btnOk = button("btnOk", tr("&Ok"));
    btnCancel = button("btnCancel", tr("Cancel"));
    btnHelp = button("btnHelp", tr("Help"));
    btnHelp->setToolTip(tr("Click here to see the details about the options"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 20, 15);
    grid->setVerticalSpacing(17);
    grid->addWidget(txtCfg, 0, 0, 1, 4);
    grid->addWidget(btnHelp, 1, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(btnOk, 1, 2);
    grid->addWidget(btnCancel, 1, 3);
    setTabOrder(txtCfg, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, btnHelp);

    connect(btnOk, &QPushButton::clicked, this,
            [this] { TqmFrmMain::Guarded([this] { btnOkClick(); }); });
    // Cancel closes like OK does, only without taking the text.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { TqmFrmMain::Guarded([this] { btnHelpClick(); }); });
}

void TqmFrmCfg::showEvent(QShowEvent* event) {
    TqmFrmBase::showEvent(event);
    TqmFrmMain::Guarded([this] {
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
    ProductInfo->OpenWebLink("h", "", "");
}

} // namespace lc
