// tiptoe: the game executable (skeleton until the application loop lands).
int main() { return 0; }
