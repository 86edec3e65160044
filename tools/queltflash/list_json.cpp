// The list of -l as one JSON document, for scripts that decide what to update.
#include "json_writer.h"
#include "list_mode.h"
#include "support/version_word.h"

namespace queltflash {
namespace {

using quelt::support::version_text;

void write_card(JsonWriter& json, const ListedCard& card) {
  json.begin_object();
  json.key("index").number(card.index);
  if (card.error != 0) {
    json.key("error").text(hl_geterrortext(card.error));
    json.key("failed").text(card.step ? card.step : "");
    json.end_object();
    return;
  }
  json.key("devtype").number(card.devtype);
  json.key("type").text(card.type_name);
  json.key("serial").number(card.serial);
  json.key("hardware").text(version_text(card.hardware));
  json.key("modules").begin_array();
  for (const ListedModule& m : card.modules) {
    json.begin_object();
    json.key("device").number(m.device);
    json.key("module").number(m.module);
    json.key("name").text(m.name);
    json.key("version").text(version_text(m.version));
    json.key("comment").text(m.comment);
    json.end_object();
  }
  json.end_array();
  json.key("images").begin_array();
  for (const ListedImage& image : card.images) {
    json.begin_object();
    json.key("chip").number(image.chipid);
    json.key("version").text(version_text(image.version));
    json.key("description").text(image.description);
    json.key("size").number(image.size);
    json.key("up_to_date").boolean(image.up_to_date);
    json.end_object();
  }
  json.end_array();
  json.end_object();
}

}  // namespace

std::string list_json(const std::vector<ListedCard>& cards) {
  JsonWriter json;
  json.begin_object();
  json.key("cards").begin_array();
  for (const ListedCard& card : cards) write_card(json, card);
  json.end_array();
  json.end_object();
  return json.document();
}

}  // namespace queltflash
