// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>

class CDocHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Asks for the classname and netname of a new entity, offering the
// classnames of the games checked on the right.
class CAddEntityDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 256;

    // The check boxes start from the current map type.
    explicit CAddEntityDlg(QWidget* pParent = nullptr);

    // Before the dialog is shown: the classname it starts with.
    void SetClassname(const std::string& strClassname) { m_strClassname = strClassname; }
    // After OK.
    const std::string& GetClassname() const { return m_strClassname; }
    const std::string& GetNetname() const { return m_strNetname; }
    // Where a refused text is reported; without one a message box opens here.
    void SetHost(CDocHost* pHost) { m_pHost = pHost; }

    // The dialog data: texts and the four "Show Entities From" boxes.
    std::string m_strClassname;
    std::string m_strNetname;
    bool m_bQuake = false;
    bool m_bTeamFortress = false;
    bool m_bQuakeII = false;
    bool m_bTeamFortressII = false;

    QComboBox* GetClassnameBox() const { return m_pClassname; }
    QLineEdit* GetNetnameEdit() const { return m_pNetname; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QCheckBox* GetQuakeBox() const { return m_pQuake; }
    QCheckBox* GetTeamFortressBox() const { return m_pTeamFortress; }
    QCheckBox* GetQuakeIIBox() const { return m_pQuakeII; }
    QCheckBox* GetTeamFortressIIBox() const { return m_pTeamFortressII; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnGameClicked();
    void OnClassnameChanged(const QString& strText);
    void RebuildList();
    void LoadControls();
    void ReadControls();

    CDocHost* m_pHost = nullptr;
    QComboBox* m_pClassname = nullptr;
    QLineEdit* m_pNetname = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QCheckBox* m_pQuake = nullptr;
    QCheckBox* m_pTeamFortress = nullptr;
    QCheckBox* m_pQuakeII = nullptr;
    QCheckBox* m_pTeamFortressII = nullptr;
    bool m_bLoaded = false;
};
