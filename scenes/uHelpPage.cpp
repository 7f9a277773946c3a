/*
 * Draws a centred plate of help rows and hides itself on a left click. One static table of 26 rows
 * feeds both Plate, which sizes the plate from the row count, and Draw, which walks the rows top
 * to bottom one kRow apart. Adding a row therefore grows the plate with it.
 */
#include "scenes/uHelpPage.h"

#include "scenes/uTextPlate.h"

namespace {

constexpr int32_t kRow = 21;
constexpr int32_t kPlateWidth = 720;
constexpr int32_t kMargin = 22;
constexpr int32_t kKeyColumn = 170;  // where a key's meaning starts, from the plate's text edge

}  // namespace

const std::vector<THelpRow>& HelpRows() {
  // Built once, on the first call; the reference returned stays valid for the rest of the run.
  static const std::vector<THelpRow> rows = {
      {THelpRow::Heading, "Как играть", ""},
      {THelpRow::Text, "Каждый уровень - задача. Ее название и условие видны справа внизу,", ""},
      {THelpRow::Text, "цели отмечены на поле кружками с номерами и рамками.", ""},
      {THelpRow::Text, "Пуск - левая из трех кнопок вверху, пауза - средняя, стоп - правая.", ""},
      {THelpRow::Text, "В игре действуют только круглые кнопки у предметов: левая поворачивает", ""},
      {THelpRow::Text, "предмет на 15 градусов по часовой стрелке, правая - против часовой.", ""},
      {THelpRow::Text, "Когда все цели выполнены, уровень пройден. Стоп возвращает все на места.", ""},
      {THelpRow::Text, "Уровни: Меню, затем Играть - первый непройденный, Открыть - любой.", ""},
      {THelpRow::Heading, "Клавиши", ""},
      {THelpRow::Key, "F1", "эта справка; Esc или щелчок закрывают ее"},
      {THelpRow::Key, "B", "показать или скрыть пути лучей"},
      {THelpRow::Key, "G", "привязка к сетке"},
      {THelpRow::Key, "F11", "полный экран"},
      {THelpRow::Key, "M", "выключить или включить звук"},
      {THelpRow::Key, "Ctrl+Z, Ctrl+Y", "отменить, повторить"},
      {THelpRow::Key, "Ctrl+S, Ctrl+O", "сохранить уровень, открыть уровень"},
      {THelpRow::Key, "Ctrl+N", "новый уровень"},
      {THelpRow::Key, "Delete", "удалить выбранное"},
      {THelpRow::Key, "Shift", "ставить предмет несколько раз"},
      {THelpRow::Key, "Ctrl", "привязать веревку к центру предмета"},
      {THelpRow::Key, "Средняя кнопка", "повернуть выбранное на 15 градусов"},
      {THelpRow::Key, "Esc", "закрыть меню или список уровней"},
      {THelpRow::Key, "C", "цель выбранного: нет, должна, не должна"},
      {THelpRow::Key, "T", "название и задание уровня"},
      {THelpRow::Key, "H", "подсказка в игре: следующее нажатие решения"},
      {THelpRow::Key, "K", "на панели пройденного уровня: сохранить решение"},
  };
  return rows;
}

THelpPage::THelpPage(int32_t X, int32_t Y, tScene* Owner) : TMeForm(X, Y, 255, Owner) {}

zglTRect THelpPage::Plate() const {
  // Height comes from the row count: 26 rows give 21 * 26 + 2 * 22 = 590, so the plate spans Y -
  // 295 to Y + 295 and X - 360 to X + 360.
  const int32_t h = kRow * static_cast<int32_t>(HelpRows().size()) + 2 * kMargin;
  return zglTRect{static_cast<float>(X - kPlateWidth / 2), static_cast<float>(Y - h / 2),
                  static_cast<float>(kPlateWidth), static_cast<float>(h)};
}

void THelpPage::Draw() {
  const zglTRect plate = Plate();
  DrawTextPlate(plate);
  const float left = plate.X + kMargin;
  // y starts half a row below the top margin and moves down one row per entry, whatever the
  // entry's kind.
  float y = plate.Y + kMargin + kRow / 2.0f;
  for (const THelpRow& row : HelpRows()) {
    switch (row.Kind) {
      case THelpRow::Heading:
        // Headings go at X, the plate's centre line, not at the left text edge.
        DrawPlateText(row.Left, static_cast<float>(X), y, kPlateTitleColor);
        break;
      case THelpRow::Text:
        DrawPlateTextFrom(row.Left, left, y, kPlateTextColor);
        break;
      case THelpRow::Key:
        DrawPlateTextFrom(row.Left, left, y, kPlateTitleColor);
        // The meaning starts at a fixed column, so every key row lines up whatever the width of
        // its key.
        DrawPlateTextFrom(row.Right, left + kKeyColumn, y, kPlateTextColor);
        break;
    }
    y += kRow;
  }
}

bool THelpPage::Update(int32_t MouseX, int32_t MouseY) {
  // Returns true only for the click that hides the page; the mouse position is not read, so a
  // click anywhere closes it.
  if (!mouse_Click(M_BLEFT)) return false;
  Visible = false;
  return true;
}
