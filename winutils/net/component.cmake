target_link_libraries(kv_net PUBLIC kv_notices kv_ui kv_lang kv_frame kv_common wininet comctl32 user32)
