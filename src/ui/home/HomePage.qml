import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// The signed-in user's page: while the user information loads, a progress indicator; when it fails, a
// retry and a sign-out; once loaded, who is signed in and the sign-out.
Page {
    id: page

    objectName: "homePage"

    HomeViewModel {
        id: model

        onErrorMessage: (text) => errorBar.showError(text)
    }

    CircularLoadingWidget {
        anchors.centerIn: parent
        width: 48
        height: 48
        visible: model.userLoading
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, page.width - 48)
        spacing: 16
        visible: model.userFailed

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.commonError
            color: Theme.headline6.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline6.size
            font.weight: Theme.headline6.weight
        }

        BlockButtonWidget {
            objectName: "tryAgainButton"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.tryAgain
            onClicked: model.retryLoadUser()
        }

        ActionButton {
            objectName: "errorLogoutButton"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.logout
            onTapped: model.logout()
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, page.width - 48)
        spacing: 20
        visible: !model.userLoading && !model.userFailed

        Label {
            objectName: "userName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: model.userName
            color: Theme.headline2.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline2.size
            font.weight: Theme.headline2.weight
        }

        BlockButtonWidget {
            objectName: "logoutButton"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.logOut
            onClicked: model.logout()
        }
    }

    ErrorBar {
        id: errorBar

        objectName: "errorBar"
    }
}
