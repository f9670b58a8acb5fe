import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The sign-in page: a header band with the logo, the form on a card, the loader while a request runs
// and the error bar when it fails. A success shows nothing here: the root view replaces the page.
Page {
    id: page

    objectName: "loginPage"

    LoginBloc {
        id: model

        onLoadingChanged: model.loading ? Helper.showLoader(loader) : Helper.hideLoader(loader)
        onErrorMessage: (text) => errorBar.showError(text)
    }

    DismissKeyboard {}

    Rectangle {
        id: band

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.round(Math.max(150, page.height * 0.36))
        color: Theme.accentColor

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.round((band.height - 56 - height) / 2)
            spacing: 14

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 56
                sourceSize.width: 56
                sourceSize.height: 56
                source: "qrc:/assets/graphics/logo.png"
                Accessible.role: Accessible.Graphic
                Accessible.name: Texts.appName
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.appName
                color: Theme.onFillColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline4.size
                font.weight: Font.Bold
            }
        }
    }

    Rectangle {
        id: card

        objectName: "loginCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: band.height - 56
        width: Math.min(420, page.width - 48)
        height: form.implicitHeight + 2 * 28
        radius: 12
        color: Theme.primaryColor
        border.width: 1
        border.color: Theme.dividerColor

        LoginForm {
            id: form

            anchors.fill: parent
            anchors.margins: 28
            model: model
        }
    }

    LoaderOverlay {
        id: loader

        objectName: "loader"
    }

    ErrorBar {
        id: errorBar

        objectName: "errorBar"
    }
}
