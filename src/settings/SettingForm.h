#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace gw {

class DataGrid;
class FloorOptionsBox;
class ParameterPage;
class TFormAudit;
class TFormCostReason;
class TFormPower;

// "软件参数设置": every option, the users, the consumption items, the finance
// lists and the maintenance functions. Each option is written only by its own
// "确定".
class TFormSetting : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetting(QWidget* parent = nullptr);

    bool Changed = false;

    void LoadOptions();
    void LoadUsers();
    void LoadCostReasons();

    void LoginModeChanged();
    void LoginModeYes();
    void RingFileChoose();
    void RingFileListen();
    void RingFileYes();
    void RingModeYes();
    void TicketYes();
    void RinkNameYes();
    void AccountYes();
    void PrintTypeYes();
    void MoneyIndexYes();
    void ActionNewPowerExecute();
    void ActionEditPowerExecute();
    void ActionDeletePowerExecute();
    void ActionNewCostReasonExecute();
    void ActionEditCostReasonExecute();
    void ActionDeleteCostReasonExecute();
    void DataSaveExecute();
    void DataLoadExecute();
    void AuditLogExecute();
    void ClearBookingsExecute();
    void ClearConsumptionExecute();

    QTabWidget* PageControl1;
    QComboBox* ComboBox1; // login mode
    QLabel* Label1;
    DataGrid* DBGridEh1; // users
    QWidget* userButtons;
    QLineEdit* Edit1; // ring file
    QComboBox* ComboBox2; // ring mode
    DataGrid* DBGridEh2; // items
    QComboBox* ComboBox3; // ticket
    QLineEdit* rinkNameEdit; // the name printouts carry
    QComboBox* ComboBox5; // checkout account
    QComboBox* ComboBox4; // print type
    QComboBox* ComboBox7; // serial mode
    FloorOptionsBox* floorOptions; // warning, billing unit and grace, automatic backups
    ParameterPage* parameterPage;
    TFormPower* powerForm;
    TFormCostReason* costReasonForm;
    TFormAudit* auditForm;

signals:
    // A restore begins: nothing may write into the database it replaces, not
    // even the timer ticking while the success message is shown.
    void restoreStarted();
    // The restore changed nothing; the program goes on with its database.
    void restoreAbandoned();
    // A restore succeeded: the program must end so that it starts on the restored data.
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildOptionPage();
    QWidget* buildBusinessPage();
    QWidget* buildFinancePage();
    QWidget* buildDevicePage();
};

} // namespace gw
